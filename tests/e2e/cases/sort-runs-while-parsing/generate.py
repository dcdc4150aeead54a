# Three hundred small C files, each with a variable and a function. With a
# sort budget of one byte every file's lines are sorted into a run of their
# own while other files are still being parsed, and the end merges the
# runs in rounds.
for i in range(300):
    with open("f%03d.c" % i, "w") as f:
        f.write("int g%03d;\nint s%03d(void) { return 0; }\n" % (i, i))
