class Plain:
    def member(self): pass
    def __private(self): pass
def __top_private(): pass
def _single(): pass
