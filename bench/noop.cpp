// The baseline: a program that starts and ends, built like the others.
int main()
{
    return 0;
}
