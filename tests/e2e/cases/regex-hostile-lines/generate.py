# A PHP file whose lines would take exponential time in a backtracking
# matcher, a line of over a megabyte, a CR in the middle of a line and a
# NUL byte where a blank should be.
with open("h.php", "wb") as f:
    f.write(b"<?php\n")
    f.write(b"a" * 100000 + b"\n")
    f.write(b"$first = 1; " * 100000 + b"\n")
    f.write(b"class One\rclass Two\r\n")
    f.write(b"function\x00 bad() {}\n")
    f.write(b"function good() {}\n")
