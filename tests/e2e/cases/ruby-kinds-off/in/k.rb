class Outer
  def self.build
  end
  def inner
  end
end
def top
end
