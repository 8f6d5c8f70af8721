! A Fortran host: the state lives in the host's own vector at positions of
! its choosing, and each call writes one element of the host's result vector.
! Build: gfortran zebprops.f90 host.f90 -L<libdir> -lzebprops -Wl,-rpath,<libdir>
! (the run path lets the program find libzebprops.so.1 in <libdir>)
program zebprops_host
    use, intrinsic :: iso_c_binding, only: c_double, c_int64_t, c_null_ptr
    use zebprops
    implicit none
    real(c_double) :: work(20), results(8)
    ! Temperature at 10, a second state value (not read) at 11, the
    ! composition at 12 to 15.
    integer(c_int64_t), parameter :: positions(3) = [10, 11, 12]
    integer(c_int64_t), parameter :: ncomp = 4
    integer :: k

    work = 0
    work(10) = 298.15_c_double
    work(12:15) = [0.1_c_double, 0.2_c_double, 0.3_c_double, 0.4_c_double]
    results = 0

    ! One result vector collects everything: elements 1 to 4, then the four
    ! molecular weights from element 5.
    call QV72NL_ZEBAVMOLW(work, ncomp, results, c_null_ptr, positions(3), &
                          1_c_int64_t, c_null_ptr)
    call QV72NL_ZEBDMASS(work, ncomp, results, c_null_ptr, positions, &
                         2_c_int64_t, c_null_ptr)
    call QV72NL_ZEBENTH(work, ncomp, results, c_null_ptr, positions, &
                        3_c_int64_t, c_null_ptr)
    call QV72NL_ZEBVISC(work, ncomp, results, c_null_ptr, positions, &
                        4_c_int64_t, c_null_ptr)
    call QV72NL_ZEBMOLWTS(c_null_ptr, c_null_ptr, results, ncomp, c_null_ptr, &
                          5_c_int64_t, c_null_ptr)

    ! Seventeen significant digits read back to the same binary64.
    call show('average_molecular_weight', results(1), 'kg/kmol')
    call show('density', results(2), 'kg/m3')
    call show('enthalpy', results(3), 'kJ/mol')
    call show('viscosity', results(4), 'Pa.s')
    do k = 1, 4
        call show('molecular_weight_' // achar(iachar('0') + k), results(4 + k), 'kg/kmol')
    end do

contains

    subroutine show(name, value, unit)
        character(*), intent(in) :: name, unit
        real(c_double), intent(in) :: value
        write (*, '(a, 1x, es24.16e3, 1x, a)') name, value, unit
    end subroutine show

end program zebprops_host
