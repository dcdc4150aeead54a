! A module whose procedures live in a submodule.
module geometry
  implicit none
  type :: point
    real :: x = 0, y = 0
  end type point
  interface
    module function distance(a, b) result(d)
      type(point), intent(in) :: a, b
      real :: d
    end function distance
    module subroutine shift(p, dx, dy)
      type(point), intent(inout) :: p
      real, intent(in) :: dx, dy
    end subroutine shift
    module pure real function norm(p)
      type(point), intent(in) :: p
    end function norm
  end interface
end module geometry
