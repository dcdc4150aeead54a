<?php
// @api beta
function two() {}
