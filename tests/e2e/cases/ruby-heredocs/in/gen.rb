module Gen
  TEMPLATE = <<~EOS
    class Fake
      def fake_method
      end
    do it
  EOS
  module_eval(<<-End, __FILE__, __LINE__ + 1)
    def generated; end
  End
  SQL = <<'SQL'
end
SQL
  shifted = 1 << 2
  items <<  value
  def real
    x = <<A + <<B
a end
A
b do
B
  end
end
def after_all
end
