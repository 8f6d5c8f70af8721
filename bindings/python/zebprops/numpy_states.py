"""numpy arrays of states, laid out for the array loop: temperatures and
compositions checked, widened to binary64 and broadcast by numpy's rules
(views with zero strides, nothing copied that need not be), then walked in
one call. The composition is on the last axis of x."""

import numbers

from ._build_facts import MAX_COMPONENTS

_DOUBLE = 8  # bytes


def _index(index):
    return ", ".join(str(i) for i in index)


def _real(numpy, value, name):
    """value as a float64 array, refusing what is not real numbers; name is
    the argument's, T or x."""
    try:
        array = numpy.asarray(value)
    except ValueError as error:  # nested sequences of unequal lengths
        raise ValueError(f"zebprops: {name} is no array of numbers: {error}") from None
    kind = array.dtype.kind
    if kind == "O":
        for index in numpy.ndindex(array.shape):
            element = array[index]
            if isinstance(element, (bool, numpy.bool_)) or not isinstance(element, numbers.Real):
                raise TypeError(f"zebprops: {name} of shape {array.shape} holds "
                                f"{type(element).__name__} at {name}[{_index(index)}]; "
                                "give real numbers")
    elif kind not in "fiu":
        raise TypeError(f"zebprops: {name} of shape {array.shape} has dtype {array.dtype}; "
                        "give real numbers (a float or integer dtype)")
    # float() of each element, exactly as a single call widens it.
    array = array.astype(numpy.float64, copy=False)
    if not array.flags.aligned or any(s % _DOUBLE for s in array.strides):
        array = array.copy()
    return array


def _compositions(numpy, x):
    array = _real(numpy, x, "x")
    if array.ndim == 0:
        raise TypeError("zebprops: x must be a sequence of one to four numbers, "
                        f"not a scalar of shape {array.shape}")
    n = array.shape[-1]
    if not 1 <= n <= MAX_COMPONENTS:
        raise ValueError(f"zebprops: x of shape {array.shape} has {n} entries on its last "
                         f"axis; the mixture has {MAX_COMPONENTS} components, so give one "
                         f"to {MAX_COMPONENTS}")
    return array


def _elements(array):
    return [s // _DOUBLE for s in array.strides]


def evaluate(numpy, walk, T, x, name="T"):
    """walk (a Loop entry with its routine bound) at every state: T (None
    for a routine that reads no temperature; name is its argument's)
    broadcast against x[..., 0]. A float64 array of the broadcast shape."""
    compositions = _compositions(numpy, x)
    states = compositions.shape[:-1]
    if T is None:
        temperatures = None
        shape = states
    else:
        temperatures = _real(numpy, T, name)
        try:
            # Zero-stride views of one element: the shapes alone, no memory.
            one = numpy.empty((), dtype=numpy.bool_)
            shape = numpy.broadcast(numpy.broadcast_to(one, temperatures.shape),
                                    numpy.broadcast_to(one, states)).shape
        except ValueError:
            raise ValueError(f"zebprops: {name} of shape {temperatures.shape} and x of shape "
                             f"{compositions.shape} do not broadcast: the states' shapes are "
                             f"{temperatures.shape} and {states}") from None
        temperatures = numpy.broadcast_to(temperatures, shape)
    n = compositions.shape[-1]
    compositions = numpy.broadcast_to(compositions, shape + (n,))
    out = numpy.empty(shape, dtype=numpy.float64)
    x_strides = _elements(compositions)
    if temperatures is None:
        t, t_strides = None, [0] * len(shape)
    else:
        t, t_strides = temperatures.ctypes.data, _elements(temperatures)
    # Keep the views alive across the call: their addresses are all it gets.
    walk(shape, t, t_strides, compositions.ctypes.data, x_strides[:-1], x_strides[-1], n,
         out.ctypes.data, _elements(out))
    return out
