module attrs
  use iso_c_binding
  type, bind(c) :: cpoint
    real(c_double) :: cx
  end type cpoint
  type, extends(cpoint) :: cpoint3
    real(c_double) :: cz
  end type
  integer, protected :: guarded
  real, volatile :: shared
  integer, pointer :: p => null(), q
  integer, dimension(:), allocatable, target :: arr
end module attrs
