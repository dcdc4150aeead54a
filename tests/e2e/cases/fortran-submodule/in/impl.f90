submodule (shapes) shapes_impl
contains
  module function area(s) result(a)
    real :: a
  end function area
  module procedure perimeter
  end procedure perimeter
  module subroutine draw(s)
  end subroutine draw
end submodule shapes_impl
module after_sub
end module after_sub
