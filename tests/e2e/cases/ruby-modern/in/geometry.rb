module Geometry
  class Rect
    def area = width * height
    private def check
    end
    private_class_method def self.build(w, h)
    end
    def @registry.lookup(name)
    end
    KINDS = %i[
      def square
      class Circle
    ]
  end

  def self.distance(a, b)
  end
end
__END__
def not_code
end
