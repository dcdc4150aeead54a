# A definition, then a hundred thousand blocks or conditionals opened by
# keywords (and in SML, comments opened inside comments) that never close;
# in Python, five thousand ever deeper indented blocks.
N = 100000
FILES = {
    "blocks.rb": ("def before\nend\n", "if x\n"),
    "blocks.sql": ("create table before (a int);\n", "begin\n"),
    "blocks.e": ("class BEFORE\n", "if x then\n"),
    "blocks.pas": ("procedure before; begin end;\n", "begin\n"),
    "blocks.v": ("module before; endmodule\n", "begin\n"),
    "blocks.f90": ("subroutine before\nend subroutine\n", "do i = 1, 2\n"),
    "blocks.c": ("int before;\n", "#if 1\n"),
    "blocks.cpp": ("class before {};\n", "#ifdef UNDEFINED\n"),
    "blocks.vim": ("function Before()\nendfunction\n", "if 1\n"),
    "blocks.sh": ("before() { :; }\n", "if true; then\n"),
    "blocks.tcl": ("proc before {} {}\n", "if {1} {\n"),
    "blocks.sml": ("val before = 1\n", "(*"),
    "blocks.bas": ("Function before()\nEnd Function\n", "If x Then\n"),
}
for name, (definition, opening) in FILES.items():
    with open(name, "w") as f:
        f.write(definition + opening * N)
with open("blocks.py", "w") as f:
    f.write("def before(): pass\n")
    for depth in range(5000):
        f.write(" " * depth + "if x:\n")
