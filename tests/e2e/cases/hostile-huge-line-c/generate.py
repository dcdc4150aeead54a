# A C file whose first line is a 100 MB comment, and a definition after it.
with open("big.c", "w") as f:
    f.write("/* " + "a" * (100 * 1024 * 1024) + " */\n")
    f.write("int after;\n")
