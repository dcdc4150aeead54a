# A line of three million bytes in front of ordinary definitions.
with open("big.pl", "wb") as f:
    f.write(b"x" * 3000000 + b"\n" + b'sub after_big {}\n')
