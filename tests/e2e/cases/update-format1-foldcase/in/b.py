class Banana: pass
def cherry(): pass
