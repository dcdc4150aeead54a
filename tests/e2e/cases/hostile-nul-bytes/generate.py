# A megabyte of NUL bytes in a file of every language; and files where
# definitions follow NUL bytes, or start after one on their own line.
EXTENSIONS = ["asm", "asp", "awk", "bas", "bet", "c", "cpp", "cs", "d", "e", "erl", "f90",
              "java", "js", "lisp", "lua", "mak", "pas", "pl", "py", "rb", "scm", "sh",
              "sml", "sql", "tcl", "vr", "v", "vim"]
for ext in EXTENSIONS:
    with open("zeros." + ext, "wb") as f:
        f.write(b"\0" * (1 << 20))
with open("after.c", "wb") as f:
    f.write(b"\0" * 4096 + b"\nint after;\n\0int lead;\n")
with open("after.py", "wb") as f:
    f.write(b"\0" * 4096 + b"\ndef after(): pass\n\0def lead(): pass\n")
