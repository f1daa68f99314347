#!/usr/bin/env python3
"""Runs the examples of the documents as they are written and compares their output.

  check_examples.py linux BUILD_DIR FILE...     manual pages (man/*.1) and README.md
  check_examples.py windows FOLDER FILE...      the unzipped folder and its .txt files, under
                                                Wine's cmd (WINEPREFIX as set by the caller)
  check_examples.py downloads RELEASE FILE...   DOWNLOADS.md, in a folder holding SHA256SUMS
                                                and the files of the release folder RELEASE
                                                (bash packaging/release RELEASE) that it names

An example is a command line and the lines that follow it up to the next prompt:

  Linux:    "$ COMMAND", the output, and "$" where the shell's prompt comes back: at the end
            of the last line when the output ends without a newline, or on a line of its own.
  Windows:  "C:\...>COMMAND", the output, and the next "C:\...>" line: Command Prompt always
            ends the output's last line before it writes its prompt, so one line break there is
            its own. So at least one line comes before the next prompt: an empty one after a
            command with no output, or whose output ends with a line end.

A command that is a program's bare name is a console session: what is typed is found by
running the program with the answers found so far and then end of input, and taking the rest
of the line where its output and the example part; each answer must change what the program
does. Every other command runs with a standard input of its own, a file holding a line that
no example reads: a command that reads any of it fails, whatever its output. "type FILE" or
"cat FILE" shows a file: the file is made from the lines shown (with CR LF on Windows, as
Notepad writes it, and in UTF-8) before the examples after it run. On Windows an output line
too long for the 79 columns of the text is shown folded after its last space that fits, and
compared so.

Lines beginning with "PS C:\...> " are PowerShell forms, not run here, and checked for what can be:
each is whole on its line (it does not end in "|" or "`", which would carry it on to the
next, and uses no "<", which PowerShell lacks), and every file name in it is one the page
shows with "type FILE", one that an example of the page writes (after ">" or ">>", or with
Out-File or Set-Content), a program's .exe, or the zip (the folder's name and .zip) or the
SHA256SUMS beside it.

The downloads text is read as Linux's are, in one shell as a user types it: each example runs
after the "cd" and "export" examples before it, and starts the programs that those give it
by name or by a path to them. It does not spell the version: its names have a "*" there,
which the shell expands in a command, and which stands for the version in an output. Its "man -l FILE" lines, which open a pager and show no output,
are run with the pager cat, after the same examples, and must print the page.

A Linux manual page is read as rendered, and rendering drops the spaces at the end of a line:
there the output is compared without them. The Windows pages keep them (their build puts them
back), and they, README.md and README.txt are compared byte for byte.
"""
import fnmatch
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile

# The standard input of every example that is not a console session: no example may read it.
# A number first, so that each program that reads it consumes some of it, and its offset moves
# even where the C library gives back at exit what it read ahead.
OUTER_INPUT = "7 outer input that no example reads"
# What a Windows text must not say: manual sections and a manual page's headings, the C
# library's names, the shell's prompt.
LINUX_ONLY = re.compile(r"\b\w+\([1-8]\)|glibc|User Commands|-nan|\bscanf|strtod|stdio|Ctrl-D|^\s*\$ |"
                        r"\bprintf '|%d|%lf|\bdouble\b(?!-)|C runtime|^(?:NAME|SYNOPSIS|DESCRIPTION|SEE ALSO)\s*$")
# Command Prompt's prompt as the Windows texts show it, and PowerShell's.
CMD_PROMPT = "C:\\...>"
PS_PROMPT = "PS C:\\...> "
# What the build fills in of a text.
PLACEHOLDER = re.compile(r"@(?:VERSION|DATE|FOLDER|UNAME)@")
# A version in a download's name, which the downloads text writes "*".
VERSION_IN_NAME = re.compile(r"(?<=console-programs[-_])[0-9]+(?:\.[0-9]+)+(?=[-_.])")


def render_page(path, groff=False):
    """A manual page as `man` shows it in a terminal, without overstrikes: by mandoc, or by
    groff, as man-db renders it, unhyphenated and unjustified."""
    command = ["groff", "-man", "-Tascii", "-rHY=0", "-dAD=l", "-P-c"] if groff else ["mandoc", "-T", "ascii"]
    text = subprocess.run(command + [path], check=True, capture_output=True).stdout
    return subprocess.run(["col", "-bx"], input=text, check=True, capture_output=True).stdout.decode()


def readme_programs(path):
    """The section of README.md on the programs."""
    text = open(path, encoding="utf-8").read()
    start = text.index("\n## The programs\n")
    end = text.index("\n## ", start + 1)
    # Empty lines in place of the rest keep the line numbers those of the file.
    return "\n" * text.count("\n", 0, start) + text[start:end]


def examples(text, system):
    """(command, expected output, line number) for every example of the text."""
    lines = text.split("\n")
    prompt = re.compile(r"^(\s*)%s(.*)$" % re.escape(CMD_PROMPT) if system == "windows" else r"^(\s*)\$ (.*)$")
    found = []
    number = 0
    while number < len(lines):
        match = prompt.match(lines[number])
        if not match:
            number += 1
            continue
        indent, command = match.group(1), match.group(2)
        start = number + 1
        body = []
        closed = False
        for index in range(start, len(lines)):
            line = lines[index]
            line = line[len(indent):] if line.startswith(indent) else line.lstrip()
            if system != "windows":
                if line.endswith("$") or line.startswith("$ "):
                    # "$ next" opens the next example: what came before ended with a newline.
                    body.append(line[:-1] if line.endswith("$") else "")
                    closed = True
                    number = index if line.startswith("$ ") else index + 1
                    break
            else:
                if line.startswith(CMD_PROMPT):
                    closed = True
                    number = index if line != CMD_PROMPT else index + 1
                    break
            body.append(line)
        if not closed:
            raise SystemExit(f"line {start}: the example `{command}` has no prompt after its output")
        # None: a Windows example with no line before the next prompt, which cannot be.
        shown = None if system == "windows" and not body else "\n".join(body)
        found.append((command, shown, start, len(indent)))
    return found


class Runner:
    def __init__(self, system, where, named=()):
        self.system = system
        self.where = where
        self.folder = tempfile.mkdtemp(prefix="examples-")
        # The downloads text's "cd" and "export" examples, in the order run.
        self.state = []
        if system == "downloads":
            for name in ("SHA256SUMS",) + tuple(named):
                shutil.copy(os.path.join(where, name), self.folder)
        if system == "windows":
            # The first program that Wine starts starts its background processes too, which keep
            # the files they were given open: /dev/null here, not the pipes of an example.
            subprocess.run(["wine", "cmd", "/c", "exit"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=True, timeout=300)
            for name in os.listdir(where):
                if name.endswith(".exe"):
                    shutil.copy(os.path.join(where, name), self.folder)

    def run(self, command, typed=None):
        """The command's output. With typed, its standard input is those lines; without, the
        outer input, of which self.outer_read tells how many bytes the command read."""
        end = "\r\n" if self.system == "windows" else "\n"
        if self.system == "linux":
            environment = dict(os.environ, PATH=os.path.abspath(self.where) + os.pathsep + os.environ["PATH"],
                               LC_ALL="C")
            launch, limit = ["sh", "-c", command], 60
        elif self.system == "downloads":
            environment = dict(os.environ, LC_ALL="C", MANPAGER="cat", MANWIDTH="80")
            launch, limit = ["sh", "-c", "".join(line + " >/dev/null\n" for line in self.state) + command], 60
        else:
            environment = None
            launch, limit = ["wine", "cmd", "/c", command], 120
        # A file, so that its offset, shared with every process started on it, shows any read.
        with tempfile.TemporaryFile() as outer:
            if typed is not None:
                source = {"input": "".join(line + end for line in typed).encode("latin-1")}
            else:
                outer.write((OUTER_INPUT + end).encode())
                outer.seek(0)
                source = {"stdin": outer}
            result = subprocess.run(launch, cwd=self.folder, env=environment, capture_output=True, timeout=limit,
                                    **source)
            self.outer_read = os.lseek(outer.fileno(), 0, os.SEEK_CUR) if typed is None else 0
        out = result.stdout
        if self.system == "windows":
            if b"\n" in out.replace(b"\r\n", b""):
                raise SystemExit(f"`{command}` wrote a newline that is not CR LF")
            out = out.replace(b"\r\n", b"\n")
        if result.returncode != 0 or result.stderr:
            raise SystemExit(f"`{command}` exited with {result.returncode}: {result.stderr.decode(errors='replace')}")
        return out.decode("latin-1")

    def make_file(self, name, content):
        if self.system == "windows":
            content = content.replace("\n", "\r\n")
        with open(os.path.join(self.folder, name), "wb") as file:
            file.write(content.encode("utf-8"))


def first_difference(one, two):
    for index, (a, b) in enumerate(zip(one, two)):
        if a != b:
            return index
    return min(len(one), len(two))


def without_trailing_blanks(text):
    return re.sub(r" +(?=\n|$)", "", text)


def session(runner, command, expected, normal):
    """The answers typed in a console session, found from the program itself; None if the
    session does not give the output shown."""
    typed = []
    shown = expected
    agreed = -1
    while True:
        raw = runner.run(command, typed)
        out = normal(raw)
        if out == shown:
            return typed
        at = first_difference(out, shown)
        if at <= agreed:
            return None  # the last answer changed nothing where the example goes on
        end = shown.find("\n", at)
        if end < 0 or len(typed) >= 20:
            return None
        # The typed answer runs from where the program stopped to the end of its line, and the
        # console's echo of the Enter that ended it is not output. The blanks ending a prompt,
        # which a page's rendering drops where they end the output, are not typed.
        start = at
        if at == len(out):
            blanks = len(raw) - len(raw.rstrip(" "))
            if shown[at:at + blanks] == " " * blanks:
                start = at + blanks
        typed.append(shown[start:end])
        shown = shown[:start] + shown[end + 1:]
        agreed = at


def fold(text, width):
    """Each line longer than width broken after its last space within it."""
    lines = []
    for line in text.split("\n"):
        while len(line) > width and line.rfind(" ", 0, width) > 0:
            cut = line.rfind(" ", 0, width) + 1
            lines.append(line[:cut])
            line = line[cut:]
        lines.append(line)
    return "\n".join(lines)


def shown_file(command):
    """The file that a "type FILE" or "cat FILE" example shows, or None."""
    match = re.match(r"^(?:type|cat) (\S+)$", command)
    return match.group(1) if match else None


def show(text):
    return text.replace("\n", "\\n")


def file_names(command):
    """(read, written): the file names in a command outside its quotes, the second those it
    writes (after ">" or ">>", or given to Out-File or Set-Content)."""
    words = re.findall(r"[^\s|;()]+", re.sub(r"\"[^\"]*\"|'[^']*'", " ", command))
    read, written = [], []
    writes = False
    for word in words:
        if word in (">", ">>") or word.lower() in ("out-file", "set-content"):
            writes = True
            continue
        redirected = re.match(r"^\d?>>?", word)
        name = word[redirected.end():] if redirected else re.sub(r"^\.\\", "", word)
        if re.match(r"^[\w-]*[A-Za-z][\w-]*\.[\w.-]*$", name):
            (written if writes or redirected else read).append(name)
            writes = False  # until then, the cmdlet's options and their values
    return read, written


def power_shell_faults(form, shown):
    """What keeps a PowerShell form from being copied and run as it stands."""
    faults = []
    bare = re.sub(r"\"[^\"]*\"|'[^']*'", "", form)
    if form.rstrip().endswith(("|", "`")) or bare.count('"') or bare.count("'"):
        faults.append("it goes on to the next line")
    if "<" in bare:
        faults.append('PowerShell has no "<"')
    faults += [f"{name} is no file that the page shows" for name in file_names(form)[0] if name not in shown]
    return faults


def program_names(system, where):
    """The programs: those the build lists in programs.txt, those in bin/ of the release's
    Linux archives, or the .exe files of the folder."""
    if system == "linux":
        return open(os.path.join(where, "programs.txt")).read().split()
    if system == "downloads":
        names = set()
        for archive in (name for name in os.listdir(where) if name.endswith("-linux-musl.tar.gz")):
            with tarfile.open(os.path.join(where, archive)) as tar:
                names.update(member.name.split("/")[-1] for member in tar.getmembers()
                             if member.isfile() and member.name.split("/")[-2:-1] == ["bin"])
        return sorted(names)
    return sorted(name[:-4] for name in os.listdir(where) if name.endswith(".exe"))


def main():
    system, where, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    if system not in ("linux", "windows", "downloads") or not files:
        raise SystemExit(__doc__)
    programs = program_names(system, where)
    named = []
    if system == "downloads":
        commands = " ".join(command for path in files for command, _, _, _ in examples(open(path).read(), system))
        patterns = [word for word in re.findall(r"[^\s'\"|;()<>]+", commands) if "*" in word]
        named = [name for name in sorted(os.listdir(where)) if name != "SHA256SUMS" and
                 (name in commands or any(fnmatch.fnmatchcase(name, pattern) for pattern in patterns))]
    runner = Runner(system, where, named)
    failures = 0
    checked = 0
    program_name = re.compile(r"^(?:\.\\|\S*/)?(%s)(?:\.exe)?$" % "|".join(programs))
    try:
        for path in files:
            name = os.path.basename(path)
            if system == "linux":
                if path.endswith(".1"):
                    # The page as the build filled it in, which must name the build's version.
                    built = os.path.join(where, "man", name)
                    text = render_page(built if os.path.exists(built) else path)
                    # groff, which man-db uses, must read the page as mandoc does, word for word:
                    # a string or macro of the page can shadow one of groff's own.
                    if shutil.which("groff"):
                        words = render_page(built if os.path.exists(built) else path, groff=True).split()
                        if words != text.split():
                            at = first_difference(words, text.split())
                            print(f"FAIL {name}: groff renders it otherwise than mandoc, from "
                                  f"\"{' '.join(words[at:at + 8])}\" where mandoc has \"{' '.join(text.split()[at:at + 8])}\"")
                            failures += 1
                    else:
                        print(f"skip {name}: groff not found, its rendering not compared with mandoc's")
                    version = open(os.path.join(where, "version.txt")).read().strip()
                    footer = text.rstrip("\n").rsplit("\n", 1)[-1]
                    if f"console-programs {version} " not in footer:
                        print(f"FAIL {name}: the page {built} does not name version {version}: {footer.strip()}")
                        failures += 1
                else:
                    text = readme_programs(path)
            elif system == "downloads":
                text = open(path, encoding="utf-8").read()
            else:
                raw = open(path, "rb").read()
                if b"\n" in raw.replace(b"\r\n", b""):
                    print(f"FAIL {name}: a line does not end in CR LF")
                    failures += 1
                text = raw.replace(b"\r\n", b"\n").decode("utf-8")
                for number, line in enumerate(text.split("\n"), 1):
                    linux = LINUX_ONLY.search(line)
                    if linux:
                        print(f"FAIL {name}:{number}: \"{linux.group(0)}\" means nothing on Windows")
                        failures += 1
                    if "<?>" in line:
                        print(f"FAIL {name}:{number}: a character that the page's rendering could not show")
                        failures += 1
                for number, line in enumerate(text.split("\n"), 1):
                    if len(line) > 79:
                        print(f"FAIL {name}:{number}: {len(line)} characters, more than a Notepad window shows")
                        failures += 1
            for number, line in enumerate(text.split("\n"), 1):
                left = PLACEHOLDER.search(line) if system != "linux" or path.endswith(".1") else None
                if left:
                    print(f"FAIL {name}:{number}: {left.group(0)} was not filled in by the build")
                    failures += 1
            normal = without_trailing_blanks if path.endswith(".1") else (lambda text: text)
            found = examples(text, system)
            if system == "windows":
                forms = [(number, line.split(PS_PROMPT, 1)[1]) for number, line in enumerate(text.split("\n"), 1)
                         if line.lstrip().startswith(PS_PROMPT)]
                # The files a user of the page has: the programs, the zip and its checksums, and
                # those the page shows or makes.
                shown = {program + ".exe" for program in programs}
                shown |= {os.path.basename(os.path.abspath(where)) + ".zip", "SHA256SUMS"}
                for command, _, _, _ in found:
                    made = shown_file(command)
                    shown |= {made} if made else set(file_names(command)[1])
                for _, form in forms:
                    shown |= set(file_names(form)[1])
                for number, form in forms:
                    faults = power_shell_faults(form, shown)
                    if faults:
                        print(f"FAIL {name}:{number}: PowerShell `{form}`: {'; '.join(faults)}")
                        failures += 1
                    else:
                        print(f"ok   {name}:{number}: PowerShell `{form}`, not run")
            if not found:
                print(f"FAIL {name}: no example found")
                failures += 1
            for command, expected, line, indent in found:
                checked += 1
                where_shown = f"{name}:{line}"
                if expected is None:
                    print(f"FAIL {where_shown}: `{command}` shows no line before the next prompt, where Command Prompt "
                          f"leaves an empty one")
                    failures += 1
                    expected = ""
                made = shown_file(command)
                if made and not os.path.exists(os.path.join(runner.folder, made)):
                    runner.make_file(made, expected)
                bare = program_name.match(command)
                if bare:
                    typed = session(runner, command, expected, normal)
                    if typed is None:
                        out = runner.run(command, [])
                        print(f"FAIL {where_shown}: `{command}` typed at the console does not give\n"
                              f"  {show(expected)}\n  (with no answer at all it gives\n  {show(out)})")
                        failures += 1
                    else:
                        print(f"ok   {where_shown}: `{command}`, typing {typed}")
                    continue
                out = normal(runner.run(command))
                if system == "windows":
                    out = fold(out, 79 - indent)
                if system == "downloads" and out != expected:
                    out = VERSION_IN_NAME.sub("*", out)
                if runner.outer_read:
                    print(f"FAIL {where_shown}: `{command}` read {runner.outer_read} bytes of the standard input it "
                          f"was started with, which the example does not give it; it gives\n  {show(out)}")
                    failures += 1
                elif out != expected:
                    print(f"FAIL {where_shown}: `{command}` gives\n  {show(out)}\n  where the example shows\n"
                          f"  {show(expected)}")
                    failures += 1
                else:
                    print(f"ok   {where_shown}: `{command}`")
                if system == "downloads" and re.match(r"^(?:cd|export) ", command):
                    runner.state.append(command)
            if system == "downloads":
                for number, line in enumerate(text.split("\n"), 1):
                    page = re.match(r"^\s+(man -l (\S+))$", line)
                    if not page:
                        continue
                    checked += 1
                    title = os.path.basename(page.group(2)).split(".")[0].upper() + "(1)"
                    out = runner.run(page.group(1))
                    if not out.startswith(title):
                        print(f"FAIL {name}:{number}: `{page.group(1)}` does not show the page {title}: {show(out[:80])}")
                        failures += 1
                    else:
                        print(f"ok   {name}:{number}: `{page.group(1)}`, {out.count(chr(10))} lines")
    finally:
        shutil.rmtree(runner.folder, ignore_errors=True)
    print(f"{checked} examples, {failures} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
