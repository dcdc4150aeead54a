# A Python file whose one line is 100 MB long, and a definition after it.
with open("big.py", "w") as f:
    f.write("x = '" + "a" * (100 * 1024 * 1024) + "'\n")
    f.write("def after(): pass\n")
