def foo():
  pass
class Bar:
  def baz(self): pass
