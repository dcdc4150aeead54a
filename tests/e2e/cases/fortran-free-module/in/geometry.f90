! A module with derived types, an interface and module procedures
module geometry
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  real(dp), dimension(3), save :: axis = (/ 0.0, 0.0, 1.0 /), scale
  type, public :: point
    real(dp) :: x, y
  end type point
  type(point) :: origin
  interface swap
    module procedure swap_points
  end interface swap
  character(len=8) :: label = 'a, b', &
                      tag
contains
  pure function distance(a, b) result(d)
    type(point), intent(in) :: a, b
    real(dp) :: d
    d = sqrt((a%x - b%x)**2 + (a%y - b%y)**2)
  end function distance
  real(dp) function norm(p)
    type(point), intent(in) :: p
    norm = sqrt(p%x**2 + p%y**2)
  end function norm
  recursive subroutine walk(n)
    integer, intent(in) :: n
    integer :: i
    do i = 1, n
      if (i > 2) then
        call walk(i - 1)
      end if
    enddo
  end subroutine walk
  subroutine swap_points(p, q)
    type(point), intent(inout) :: p, q
    type(point) :: t
    t = p; p = q; q = t
  end subroutine
end module geometry

program demo
  use geometry
  integer :: first ! see the next line &
  integer :: second
  character(len=4) :: msg = "oops
  integer :: after
10 continue
  goto 10
end program demo
