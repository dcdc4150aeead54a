# A shop with a cart.
module Shop
  class Cart < Base
    def add(item)
      return nil if item.nil?
      if item.free?
        log "free item" # a note
      end
      items.each do |i|
        puts "a#b" if x
      end
      items.each { |i| puts i }
    end

    def self.create
    end

    def Cart.build!
    end

    def empty?; end
    def name=(v) end
    def ==(o) end
    def <=>(o) end
    def [](k) end
    def []=(k, v) end
    def -@
    end
    def +(other)
    end

    def run
      call("x") do |y|
      end
      call("x do") {
      }
      while busy
        wait
      end
      unless done
        x = 1 unless y
      end
      case kind
      when :a then nil
      end
      for i in list
      end
      begin
        work
      rescue StandardError
      end
    end
  end

  def self.open
  end
end

def helper
end
