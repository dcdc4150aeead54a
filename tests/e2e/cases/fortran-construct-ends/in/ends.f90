subroutine outer
  do i = 1, 3
  ENDDO
  do j = 1, 2
  END DO
  if (x) then
  end if
  where (a > 0)
    a = 0
  endwhere
  select case (k)
  end select
  entry second_entry
end subroutine outer
subroutine after
end
entry orphan
module later
  abstract interface
    subroutine callback(x)
    end subroutine
  end interface
  integer :: after_abstract
contains
  subroutine sweep
    forall (i = 1:3)
      a(i) = 0
    end forall
    associate (n => a(1))
      block
        critical
        end critical
      end block
    end associate
    change team (t)
    end team
    entry sweep_entry
  end subroutine sweep
end module later
