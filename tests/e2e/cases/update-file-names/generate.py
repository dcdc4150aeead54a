# Names with a tab are made here rather than kept in the repository.
files = {
    "my file.py": "def spaced(): pass\n",
    "tab\there.py": "def tabbed(): pass\n",
    "caf\u00e9.py": "def accent(): pass\n",
}
for name, text in files.items():
    with open(name, "w", encoding="utf-8") as f:
        f.write(text)
with open("tags", "w", encoding="utf-8") as f:
    f.write(open("tags.old", encoding="utf-8").read())
