<?php
trait Greets { }
enum Suit { }
class Card { }
