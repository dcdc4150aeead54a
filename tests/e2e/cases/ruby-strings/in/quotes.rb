class Q
  x = 'the end' # a comment 'end
  y = 'a#b'; z = [1].map do |i|
  end
  w = "do #{1}" if x
  def inside
  end
end
