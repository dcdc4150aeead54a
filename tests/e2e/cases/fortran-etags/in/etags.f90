module m
  integer :: v
end module m
