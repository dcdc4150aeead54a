import os

class Outer:
	def tabbed(self):
		pass

def func():
    class Local:
        def m(self): pass
    return Local
