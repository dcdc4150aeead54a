# A line of three million bytes in front of ordinary definitions.
with open("big.vim", "wb") as f:
    f.write(b"z" * 3000000 + b"\n" + b'augroup After\n')
