#!/usr/bin/env python3
"""The example checker's own checks, run by CTest: check_examples_test.py PROGRAM_DIR SCRATCH_DIR.
An example that reads the standard input it was started with is caught, whatever it prints,
and so is a PowerShell form that cannot be copied as it stands, a Command Prompt example
without the empty line before the next prompt, and a session's prompt ending in a blank
before an answer read as a whole line."""
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_examples  # noqa: E402


def main():
    os.makedirs(sys.argv[2], exist_ok=True)
    tempfile.tempdir = sys.argv[2]
    checker = check_examples.Checker("linux", sys.argv[1])
    faults = []
    # (command, whether it reads the outer input); a bare name reads it as a session would.
    for command, reads in (("printf 'a\\n' | modtext", False), ("printf 'a\\n' | modtext; modtext", True),
                           ("parity", True), ("segment", True), ("area", True), ("modtext", True),
                           ("echo R 3 4 | area", False)):
        checker.run(command)
        if bool(checker.outer_read) != reads:
            faults.append(f"`{command}` read {checker.outer_read} bytes of the outer input")
    # A page's session whose prompt ends in a blank, which its rendering drops at the end of the
    # output, before an answer read as a whole line: the blank is the prompt's, not typed.
    line_read = "printf 'say: '; if IFS= read -r a; then printf '[%s]' \"$a\"; fi"
    found = check_examples.session(checker, line_read, "say: hi\n[hi]", check_examples.without_trailing_blanks)
    if found != ["hi"]:
        faults.append(f"`{line_read}` shown as typed 'hi' was found typed as {found}")
    shown = {"numbers.txt", "parity.exe", "area.exe", "segment.exe"}
    for form, fault in (("Get-Content numbers.txt | .\\parity.exe", None),
                        ('"1 2" | Out-File -Encoding ascii two.txt; Get-Content two.txt | .\\area.exe', None),
                        ("Get-Content numbers.txt |", "next line"), ("Get-Content numbers.txt | `", "next line"),
                        ('"1 2 3 | .\\parity.exe', "next line"), (".\\parity.exe < numbers.txt", 'no "<"'),
                        ("Get-Content numbers.txt | .\\parity.exe.", "parity.exe. is no file"),
                        ("Get-Content answers.txt | .\\area.exe", "answers.txt is no file")):
        found = check_examples.power_shell_faults(form, shown | set(check_examples.file_names(form)[1]))
        if (fault is None and found) or (fault is not None and not any(fault in f for f in found)):
            faults.append(f"PowerShell `{form}`: {found or 'no fault'} where {fault or 'none'} was expected")
    # A Windows example with no line before the next prompt is refused (None); an empty line
    # there is an empty output.
    for text, shown in (("C:\\...>echo a> x.txt\nC:\\...>type x.txt\na\n\nC:\\...>\n", [None, "a\n"]),
                        ("C:\\...>echo a> x.txt\n\nC:\\...>type x.txt\na\n\nC:\\...>\n", ["", "a\n"])):
        found = [expected for _, expected, _, _ in check_examples.examples(text, "windows")]
        if found != shown:
            faults.append(f"the Windows examples of {text!r} read as {found}, where {shown} was expected")
    shutil.rmtree(checker.folder)
    for fault in faults:
        print(fault)
    print(f"the example checker: {len(faults)} of its checks went wrong")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
