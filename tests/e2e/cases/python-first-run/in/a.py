class Base(object):
    """A base class.

    class NotReal:
    """
    def method(self):
        def inner():
            pass
        return inner

    def __init__(self):
        pass

    def __str__(self):
        return ''

    def __hidden(self):
        pass

def top(x):
    '''Single-quoted docstring.
    def not_a_function():
    '''
    return x

defaults = 1
x = 1  # class Foo
@classmethod
class Multi(Base,
            dict):
    pass

class Nested(Base(1)(2), object):
    pass
