// feed FILE PROGRAM [ARGUMENT...]: runs PROGRAM with FILE as its standard input and its
// output discarded, so that hyperfine can time it without a shell. The baseline pays the same
// exec.
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    int in = open(argv[1], O_RDONLY);
    int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0)
        return 2;
    execv(argv[2], argv + 2);
    return 127;
}
