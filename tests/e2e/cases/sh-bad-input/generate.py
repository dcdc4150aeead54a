# A line of three million bytes in front of ordinary definitions.
with open("big.sh", "wb") as f:
    f.write(b"y" * 3000000 + b"\n" + b'after_big() {\n}\n')
