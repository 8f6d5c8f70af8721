! Interfaces of the five zebprops routines for Fortran hosts.
!
! The routines take every argument by reference, as Fortran passes them, so
! a host calls them like any external subroutine: its own state vector, its
! own result vector, 1-based positions into them. Counts and positions are
! 64-bit integers, so a default-kind INTEGER count or position is a compile
! error here rather than a crash at run time. A slot that a routine never
! reads takes any actual argument: c_null_ptr, or whatever variable or array
! an existing call already passes there, so legacy calls compile unchanged.
!
!   call QV72NL_ZEBVISC(work, ncomp, results, c_null_ptr, positions, &
!                       result_position, c_null_ptr)
!
! positions(1) is the position of the temperature (K) in work, positions(2)
! that of a second state value no routine reads (any integer will do), and
! positions(3) that of the first of ncomp composition entries.
! QV72NL_ZEBAVMOLW takes the composition's position as one integer, and
! QV72NL_ZEBMOLWTS its count in slot 4. Each routine writes only
! results(result_position) (QV72NL_ZEBMOLWTS: ncomp elements from there).
!
! Link the host against the library (-lzebprops); this module holds no code.
!
! The unread slots are assumed type, passed by reference and never
! dereferenced. Assumed type alone admits any scalar; the compilers'
! no-argument-check directive (read by gfortran and by Intel Fortran, a
! comment to any other) lets an array through as well.
module zebprops
    use, intrinsic :: iso_c_binding, only: c_double, c_int64_t
    implicit none
    private
    public :: QV72NL_ZEBAVMOLW, QV72NL_ZEBDMASS, QV72NL_ZEBENTH, &
              QV72NL_ZEBMOLWTS, QV72NL_ZEBVISC

    interface
        ! Average molecular weight (kg/kmol) of the composition, normalised
        ! by its sum.
        subroutine QV72NL_ZEBAVMOLW(work, ncomp, results, unread4, &
                                    composition_position, result_position, &
                                    unread7) bind(C, name='QV72NL_ZEBAVMOLW')
            import :: c_double, c_int64_t
            real(c_double), intent(in) :: work(*)
            integer(c_int64_t), intent(in) :: ncomp
            real(c_double), intent(inout) :: results(*)
            integer(c_int64_t), intent(in) :: composition_position
            integer(c_int64_t), intent(in) :: result_position
            !GCC$ ATTRIBUTES NO_ARG_CHECK :: unread4, unread7
            !DEC$ ATTRIBUTES NO_ARG_CHECK :: unread4, unread7
            type(*), intent(in) :: unread4, unread7
        end subroutine QV72NL_ZEBAVMOLW

        ! Mass density (kg/m^3); reads no temperature, so positions(1) may
        ! hold any integer too.
        subroutine QV72NL_ZEBDMASS(work, ncomp, results, unread4, positions, &
                                   result_position, unread7) &
                                   bind(C, name='QV72NL_ZEBDMASS')
            import :: c_double, c_int64_t
            real(c_double), intent(in) :: work(*)
            integer(c_int64_t), intent(in) :: ncomp
            real(c_double), intent(inout) :: results(*)
            integer(c_int64_t), intent(in) :: positions(3)
            integer(c_int64_t), intent(in) :: result_position
            !GCC$ ATTRIBUTES NO_ARG_CHECK :: unread4, unread7
            !DEC$ ATTRIBUTES NO_ARG_CHECK :: unread4, unread7
            type(*), intent(in) :: unread4, unread7
        end subroutine QV72NL_ZEBDMASS

        ! Enthalpy (kJ/mol of the composition's basis) from the ice point;
        ! the composition is not normalised.
        subroutine QV72NL_ZEBENTH(work, ncomp, results, unread4, positions, &
                                  result_position, unread7) &
                                  bind(C, name='QV72NL_ZEBENTH')
            import :: c_double, c_int64_t
            real(c_double), intent(in) :: work(*)
            integer(c_int64_t), intent(in) :: ncomp
            real(c_double), intent(inout) :: results(*)
            integer(c_int64_t), intent(in) :: positions(3)
            integer(c_int64_t), intent(in) :: result_position
            !GCC$ ATTRIBUTES NO_ARG_CHECK :: unread4, unread7
            !DEC$ ATTRIBUTES NO_ARG_CHECK :: unread4, unread7
            type(*), intent(in) :: unread4, unread7
        end subroutine QV72NL_ZEBENTH

        ! Molecular weights (kg/kmol) of components 1 to ncomp, written to
        ! results(result_position) onwards. The count is in slot 4.
        subroutine QV72NL_ZEBMOLWTS(unread1, unread2, results, ncomp, unread5, &
                                    result_position, unread7) &
                                    bind(C, name='QV72NL_ZEBMOLWTS')
            import :: c_double, c_int64_t
            real(c_double), intent(inout) :: results(*)
            integer(c_int64_t), intent(in) :: ncomp
            integer(c_int64_t), intent(in) :: result_position
            !GCC$ ATTRIBUTES NO_ARG_CHECK :: unread1, unread2, unread5, unread7
            !DEC$ ATTRIBUTES NO_ARG_CHECK :: unread1, unread2, unread5, unread7
            type(*), intent(in) :: unread1, unread2, unread5, unread7
        end subroutine QV72NL_ZEBMOLWTS

        ! Viscosity (Pa s) at the temperature; the composition is not
        ! normalised.
        subroutine QV72NL_ZEBVISC(work, ncomp, results, unread4, positions, &
                                  result_position, unread7) &
                                  bind(C, name='QV72NL_ZEBVISC')
            import :: c_double, c_int64_t
            real(c_double), intent(in) :: work(*)
            integer(c_int64_t), intent(in) :: ncomp
            real(c_double), intent(inout) :: results(*)
            integer(c_int64_t), intent(in) :: positions(3)
            integer(c_int64_t), intent(in) :: result_position
            !GCC$ ATTRIBUTES NO_ARG_CHECK :: unread4, unread7
            !DEC$ ATTRIBUTES NO_ARG_CHECK :: unread4, unread7
            type(*), intent(in) :: unread4, unread7
        end subroutine QV72NL_ZEBVISC
    end interface
end module zebprops
