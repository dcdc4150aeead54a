# A source file whose name holds a line feed, next to an ordinary one.
with open("new\nline.py", "w") as f:
    f.write("def split(): pass\n")
with open("plain.py", "w") as f:
    f.write("def plain(): pass\n")
