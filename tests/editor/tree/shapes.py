import math


class Shape:
    """A shape with an area: *, [, ~ and . are plain in a tag search."""

    def area(self):
        return 0.0


class Circle(Shape):
    def __init__(self, r):
        self.r = r

    def area(self) -> float:
        return math.pi * self.r ** 2   # [~.*]


def largest(shapes):
    return max(shapes, key=lambda s: s.area())
