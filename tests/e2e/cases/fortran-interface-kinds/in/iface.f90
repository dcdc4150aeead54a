module ops
  interface swap
    subroutine swap_int(a, b)
      integer :: a, b
    end subroutine swap_int
    real function pick(x)
      real :: x
    end function
  end interface swap
  interface operator (+)
    module procedure add_vec
  end interface
  interface assignment(=)
    module procedure assign_vec
  end interface
  interface
    subroutine external_one()
    end subroutine
  end interface
  integer :: after_interfaces
end module ops
