# Ten thousand source files named by one list file; every thousandth file
# defines a function, so the tags show that the list was read to its end.
import os
os.mkdir("src")
with open("files", "w") as names:
    for i in range(10000):
        name = "src/f%05d.py" % i
        with open(name, "w") as f:
            f.write("def f%05d(): pass\n" % i if i % 1000 == 999 else "pass\n")
        names.write(name + "\n")
