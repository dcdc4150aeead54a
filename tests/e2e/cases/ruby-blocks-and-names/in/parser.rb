class Parser
  class << self
    def parse(text)
    end
    def self.direct
    end
  end
  def after_singleton
  end
=begin
  def hidden
  end
  class Ghost
=end
  def self.valid?
  end
  def self.reset!
  end
  def self.value=(v)
  end
  def self.[](k)
  end
  def Parser::legacy
  end
  def chained
    [1, 2].map do |x|
      x
    end.join
    list.each do|y|
    end
    while more do
    end
    until done
    end
    total = if big
              1
            end
    run(lambda do
    end)
  end
  def last
  end
end
module Outer::Inner
  class Deep::Deeper::Deepest
    def inside
    end
  end
end
class ::Rooted
end
