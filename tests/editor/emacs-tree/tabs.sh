#!/bin/sh
	function	tabbed_function {
		:
	}
		tabbed_second	()	{ :; }
