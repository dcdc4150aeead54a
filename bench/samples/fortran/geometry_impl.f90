! The separate module procedures of geometry.
submodule (geometry) geometry_impl
  implicit none
  real, parameter :: tolerance = 1.0e-6
contains
  module function distance(a, b) result(d)
    type(point), intent(in) :: a, b
    real :: d
    d = sqrt((a%x - b%x)**2 + (a%y - b%y)**2)
  end function distance

  module procedure shift
    p%x = p%x + dx
    p%y = p%y + dy
  end procedure shift

  module pure real function norm(p)
    type(point), intent(in) :: p
    norm = sqrt(p%x**2 + p%y**2)
  end function norm

  subroutine helper(flag)
    logical, intent(in) :: flag
    if (flag) print *, tolerance
  end subroutine helper
end submodule geometry_impl
