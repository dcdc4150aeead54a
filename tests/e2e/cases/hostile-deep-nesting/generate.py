# For every language, a definition followed by a million opening brackets of
# one kind that never close, and the same followed by a million closing
# ones. The definition must be tagged and the run must end normally.
N = 1000000
DEFS = {
    "asm": "before: nop\n", "asp": "<% Function before()\nEnd Function %>\n",
    "awk": "function before() { }\n", "bas": "Function before()\nEnd Function\n",
    "bet": "before: (# do #)\n", "c": "int before;\n", "cpp": "class before {};\n",
    "cs": "class before {}\n", "d": "int before;\n", "e": "class BEFORE\nend\n",
    "erl": "before() -> ok.\n", "f90": "subroutine before\nend subroutine\n",
    "java": "class before {}\n", "js": "function before() {}\n",
    "lisp": "(defun before () nil)\n", "lua": "function before() end\n",
    "mak": "before = 1\n", "pas": "procedure before; begin end;\n",
    "pl": "sub before { }\n", "py": "def before(): pass\n", "rb": "def before\nend\n",
    "scm": "(define before 1)\n", "sh": "before() { :; }\n", "sml": "val before = 1\n",
    "sql": "create table before (a int);\n", "tcl": "proc before {} {}\n",
    "vr": "class before { }\n", "v": "module before; endmodule\n",
    "vim": "function Before()\nendfunction\n",
}
PAIRS = (("paren", "(", ")"), ("bracket", "[", "]"), ("brace", "{", "}"), ("angle", "<", ">"))
for ext, text in DEFS.items():
    for kind, opening, closing in PAIRS:
        with open("open-%s.%s" % (kind, ext), "w") as f:
            f.write(text + opening * N + "\n")
        with open("closed-%s.%s" % (kind, ext), "w") as f:
            f.write(text + opening * N + closing * N + "\n")
