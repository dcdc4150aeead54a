# Three hundred small C files, each with a variable and a function. With a
# sort budget of one byte every file's lines become a run of their own, and
# the runs are merged in rounds while other files are still being parsed.
for i in range(300):
    with open("f%03d.c" % i, "w") as f:
        f.write("int g%03d;\nint s%03d(void) { return 0; }\n" % (i, i))
