def Zeta(): pass
def apple(): pass
