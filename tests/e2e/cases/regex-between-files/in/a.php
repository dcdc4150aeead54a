<?php
// @api alpha
function one() {}
