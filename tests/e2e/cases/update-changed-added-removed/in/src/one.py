def alpha():
    pass


class Beta:
    pass
