integer pure function double (x)
  integer, intent(in) :: x
  double = 2*x
end function double
impure elemental integer function bump(x)
  integer, intent(in) :: x
  bump = x+1
end function
recursive integer(kind=8) function fact(n) result(r)
  integer :: n
  integer(kind=8) :: r
  r = 1
end function fact
