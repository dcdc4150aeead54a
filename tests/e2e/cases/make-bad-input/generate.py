# A line of three million bytes in front of ordinary definitions.
with open("big.mk", "wb") as f:
    f.write(b"(" * 3000000 + b"\n" + b'F = 5\n')
