def dd():
  pass
