class Dos
  def crlf_method
    1
  end
end
