import os


def plain_function(path):
    return os.path.basename(path)


class PlainClass:
    pass
