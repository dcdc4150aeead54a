type Point = tuple[float, float]


def area(width, \
         height):
    return width * height


class Shape(Base, \
            Mixin):
    type Pair[T] = tuple[T, T]

    def move(self, dx):
        pass
